#include "core/ports/processargs.h"

#include <QtGlobal>

namespace ProcessArguments {

bool overwrite(char *argument)
{
#ifdef Q_OS_UNIX
    if (!argument)
        return false;
    // Through a volatile pointer, so the stores are not dropped as dead.
    volatile char *p = argument;
    while (*p)
        *p++ = '\0';
    return true;
#else
    Q_UNUSED(argument);
    return false;
#endif
}

} // namespace ProcessArguments
