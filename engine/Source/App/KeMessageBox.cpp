/*
 * Keeps the texts and the kind so that Show can repeat the report the constructor has shown.
 */
#include "App/KeMessageBox.h"

#include "App/KeAssert.h"
#include "Platform/MessageWindow.h"

#include <utility>

KeMessageBox::KeMessageBox(std::string caption, std::string text, int kind)
    : m_caption(std::move(caption)), m_text(std::move(text)), m_kind(kind)
{
    KE_ASSERT(kind >= Information && kind <= Fatal);
    Show();
}

void KeMessageBox::Show() const
{
    // The cast relies on both enums numbering their kinds alike.
    platform::ShowMessage(m_caption, m_text, static_cast<platform::MessageKind>(m_kind));
}
