// Reading an invoice back: the picking screen of the four slots A to D of the current
// record, the read of the picked invoice from its group file with its header and
// summary, and from there the re-edit of its header after the security code.
#pragma once

namespace invoicing {

// The picking screen until Esc, which leaves the Invoice menu open; a slot clicked on
// the record display is read at once. A re-edit ends it with the main menu.
void PickAndReadInvoice();

enum class ReadResult { NoGroupFile, NotRead, Shown, ReEdited };
// The current invoice's number read from its group file and shown; letter names its
// slot in the messages. In batch mode the header and summary pass without a question.
ReadResult ReadInvoice(char letter);

}  // namespace invoicing
