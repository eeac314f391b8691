#include "Menus/BvUiContainer.h"

#include "Core/BvPopup.h"

BvUiContainer::BvUiContainer()
{
    m_popup = new BvPopup();
}

void BvUiContainer::DeleteMembers()
{
    delete m_popup;
    m_popup = nullptr;
}
