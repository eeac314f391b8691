#include "Core/BvLine.h"

#include "App/KeAssert.h"
#include "Core/BvCoordinator.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"

std::string LineText(BvLine line)
{
    const BvTranslationTable* translations = KaAppCommander::C()->Translations();
    KE_ASSERT(translations != nullptr);
    return translations->GetTranslation(line);
}
