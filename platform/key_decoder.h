// Turns the bytes a terminal sends into key codes and mouse events: the keys of
// xterm, tmux/screen, the Linux console and rxvt, xterm mouse reports (SGR and the
// older X10 form) and UTF-8 characters, which arrive as their CP437 codes.
// Pure and deterministic: the terminal feeds what it reads and calls Flush when
// nothing more came within the escape timeout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace platform {

struct KeyDecoder {
    std::string pending;      // the start of a sequence still waiting for its end
    int buttons = 0;          // mouse buttons held, for reports that do not name the button
    bool discarding = false;  // swallowing the rest of an overlong sequence
    // The terminal's rows above and columns left of the screen, which a window larger
    // than the screen centres: mouse reports count from the window's corner.
    int top = 0;
    int left = 0;

    // Decodes the bytes; an incomplete sequence at the end stays pending.
    void Feed(std::string_view bytes, std::vector<InputEvent>& events);
    // Nothing followed in time: a lone ESC is the Esc key, ESC O is Alt+O, any other
    // unfinished sequence is dropped.
    void Flush(std::vector<InputEvent>& events);
    bool Pending() const { return !pending.empty(); }

  private:
    size_t DecodeOne(std::string_view in, std::vector<InputEvent>& events);
    size_t DecodeSgrMouse(std::string_view in, std::vector<InputEvent>& events);
    size_t DecodeX10Mouse(std::string_view in, std::vector<InputEvent>& events);
    void Mouse(InputEvent::Kind kind, int button, int row, int column,
               std::vector<InputEvent>& events);
};

}  // namespace platform
