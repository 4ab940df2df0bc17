// Another q84mn at work on the test's data folder, as at a second counter of the shop:
// its change runs in a process of its own with devices of its own, so that it takes
// the write lock and counts the change as that program's would, while the program
// under test waits for its next key.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/change_journal.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace headless {

// True when the change returned true at the other counter.
inline bool AtAnotherCounter(const std::function<bool()>& change) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        // This program's locks and marks are not the other's.
        core::ResetChangeJournal();
        Platform platform;
        std::_Exit(change() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The other counter's customers as its start-up reads them, with the record read.
inline void ReadAtAnotherCounter(int recordNumber) {
    customers::ResetCustomers(1000);
    customers::ReloadCustomers();
    customers::Records().currentRecord = recordNumber;
    customers::ReadRecord();
}

// The record's fields set and the record written there as its record entry writes it;
// a number past the top makes a new record.
inline bool RecordWrittenAtAnotherCounter(int recordNumber, const Fields& fields) {
    return AtAnotherCounter([recordNumber, fields] {
        ReadAtAnotherCounter(recordNumber);
        for (const auto& [field, text] : fields) customers::Records().record.fields[field] = text;
        return customers::WriteRecord();
    });
}

}  // namespace headless
