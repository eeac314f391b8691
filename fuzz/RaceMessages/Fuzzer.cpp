// The race server's messages over any bytes: a message and a position read
// from them are written back by the game's formatter to the same bytes' meaning.
#include "Support/FuzzSupport.h"
#include "Web/BvRaceMessages.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Bytes(data, size);
    const std::optional<BvRaceMessage> message = ParseRaceMessage(text);
    if (message.has_value() != (text.find('.') != std::string::npos)) {
        fuzz::Broken("a message is read exactly when the text holds a \".\"");
    }
    if (message) {
        const std::optional<BvRaceMessage> again = ParseRaceMessage(FormatRaceMessage(message->code, message->payload));
        if (!again || again->code != message->code || again->payload != message->payload) {
            fuzz::Broken("a message does not read back as written");
        }
    }
    if (const std::optional<BvRemotePosition> position = ParseRemotePosition(text)) {
        const std::string written =
            std::to_string(position->index) + "." + std::to_string(position->x) + "," + std::to_string(position->y);
        const std::optional<BvRemotePosition> again = ParseRemotePosition(written);
        if (!again || again->index != position->index || again->x != position->x || again->y != position->y) {
            fuzz::Broken("a position does not read back as written");
        }
    }
    return 0;
}
