/*
 * Finds gaps in a screen's frame numbers to detect a new visit.
 */
#include "Core/BvScreenVisit.h"

#include "Input/KeInput.h"

bool BvScreenVisit::Begins()
{
    const uint64_t frame = KeInput::Frame();
    if (!m_seen || frame != m_lastFrame) {
        // After frame 10, frame 11 goes on and 12 begins.
        m_begins = !m_seen || frame != m_lastFrame + 1;
        m_seen = true;
        m_lastFrame = frame;
    }
    return m_begins;
}
