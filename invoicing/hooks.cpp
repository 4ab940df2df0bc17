/*
 * Keeps one shared set of hooks, built at the first call.
 */
#include "invoicing/hooks.h"

namespace invoicing {

InvoiceHooks& Hooks() {
    static InvoiceHooks hooks;
    return hooks;
}

}  // namespace invoicing
