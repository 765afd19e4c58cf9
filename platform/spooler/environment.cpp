/*
 * Matches an environment name against the single one served, ignoring letter case and testing for
 * null before reading it.
 */
#include "platform/spooler/environment.h"

#include "platform/kernel/last_error.h"

#include <strings.h>

namespace orvella::spool {

BOOL CheckEnvironment(LPCSTR environment) {
    if (!environment || !*environment || strcasecmp(environment, kEnvironment) == 0)
        return TRUE;
    SetLastError(ERROR_INVALID_ENVIRONMENT);
    return FALSE;
}

} // namespace orvella::spool
