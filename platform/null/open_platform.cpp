// Builds without a native backend always run on the null platform.

#include "platform/platform.h"

namespace platform {

std::unique_ptr<Platform> OpenPlatform() {
    return OpenNullPlatform("this build has no window-system backend");
}

} // namespace platform
