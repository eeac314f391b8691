/*
 * Looks up a line's text in the coordinator's translation table, which must exist before the first
 * call.
 */
#include "Core/BvLine.h"

#include "App/KeAssert.h"
#include "Core/BvGameLinks.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"

std::string LineText(BvLine line)
{
    const BvTranslationTable* translations = KaAppCommander::Game()->Translations();
    KE_ASSERT(translations != nullptr);
    return translations->GetTranslation(line);
}
