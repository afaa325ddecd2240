/*
 * Finds the loaded driver libraries by the end of their file names and marks them as never to be
 * unloaded, and runs the leak check where the build has one.
 */
#include "driverpin.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VELDRIMAX_LEAK_CHECK 1
#endif
#endif

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

void pinGraphicsDriver()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const char* name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD loads nothing new; it lets RTLD_NODELETE be added to a library already present.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void checkForLeaksNow()
{
#ifdef VELDRIMAX_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}
