// The bytes a terminal sends, decoded as they come in one read and as they come a
// byte at a time: every event is a key code or a mouse event on the screen.
#include <vector>

#include "platform/key_decoder.h"
#include "platform/text_display.h"
#include "support.h"

namespace {

using platform::InputEvent;

// A press or a motion names one button; a release may let go of all held at once.
bool Valid(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Key) return event.key != 0;
    const bool oneButton = event.button == 1 || event.button == 2 || event.button == 4;
    const bool buttons = event.kind == InputEvent::Kind::MouseRelease
                             ? event.button >= 0 && event.button <= 7
                             : oneButton;
    return buttons && platform::TextDisplay::Inside(event.row, event.column);
}

void Check(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) fuzz::Expect(Valid(event));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    std::vector<InputEvent> events;
    platform::KeyDecoder whole;
    whole.Feed(bytes, events);
    whole.Flush(events);
    fuzz::Expect(!whole.Pending());
    Check(events);

    events.clear();
    platform::KeyDecoder single;
    for (char byte : bytes) single.Feed(std::string_view(&byte, 1), events);
    single.Flush(events);
    fuzz::Expect(!single.Pending());
    Check(events);
    return 0;
}
