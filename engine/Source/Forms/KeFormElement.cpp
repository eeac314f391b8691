/*
 * Tests a point against the element's rectangle: at x 100 with width 20, both 100 and 120 are
 * inside.
 */
#include "Forms/KeFormElement.h"

bool KeFormElement::Contains(float px, float py) const
{
    return m_x <= px && px <= m_x + static_cast<float>(m_width) && m_y <= py &&
           py <= m_y + static_cast<float>(m_height);
}
