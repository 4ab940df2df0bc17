/*
 * Holds the one installed set of devices and the one shared display, and passes the file system to
 * core.
 */
#include "platform/devices.h"

#include "platform/text_display.h"

namespace platform {

namespace {
DeviceSet installed;
TextDisplay display;
}  // namespace

const DeviceSet& Devices() {
    return installed;
}
void Install(const DeviceSet& devices) {
    installed = devices;
    core::InstallFileSystem(devices.files);
}
TextDisplay& Display() {
    return display;
}

}  // namespace platform
