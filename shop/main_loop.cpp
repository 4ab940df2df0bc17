/*
 * Holds the two shared states, each built with its defaults on first use.
 */
#include "shop/main_loop.h"

namespace shell {

MainLoopState& MainLoop() {
    static MainLoopState state;
    return state;
}

TitleColourSet& TitleColours() {
    static TitleColourSet colours;
    return colours;
}

}  // namespace shell
