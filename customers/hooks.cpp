/*
 * Shares one hook table, built with null pointers on first call.
 */
#include "customers/hooks.h"

namespace customers {

RecordHooks& Hooks() {
    static RecordHooks hooks;
    return hooks;
}

}  // namespace customers
