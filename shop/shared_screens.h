// Screens that the items of several floors show alike.
#pragma once

namespace shell {

// "NOT YET IMPLEMENTED IN THIS VERSION..." for two seconds, for the items still to come.
void ShowNotYetImplemented();

}  // namespace shell
