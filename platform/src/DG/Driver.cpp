// The installed driver: one per process, set by the host application.
#include "DG/Driver.hpp"

namespace DG {

namespace {

Driver* installed = nullptr;

}  // namespace

Driver* SetDriver(Driver* driver)
{
    Driver* previous = installed;
    installed = driver;
    return previous;
}

Driver* GetDriver() { return installed; }

}  // namespace DG
