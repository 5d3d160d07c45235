/*
 * Finds the document's first error and derives from it the single state and text a monitor shows.
 * An early error wins over any error entry. document_state and status_text both start from
 * first_error, so any error gives the state Unknown and becomes the trimmed text. Without one, the
 * channels fold into their worst state and the first closing text is the text.
 */
#include "document/document_status.h"

#include "text/text.h"

namespace document {

const std::string* first_error(const Document& doc) {
    // An early error is the whole document, so it is checked before the entries.
    if (doc.early_error) return &*doc.early_error;
    for (const Entry& entry : doc.entries)
        if (const auto* error = std::get_if<DocumentError>(&entry)) return &error->message;
    return nullptr;
}

ErrorCause first_error_cause(const Document& doc) {
    if (doc.early_error) return doc.early_cause;
    for (const Entry& entry : doc.entries)
        if (const auto* error = std::get_if<DocumentError>(&entry)) return error->cause;
    return ErrorCause::Other;
}

State document_state(const Document& doc) {
    // A document that has no error but lacks the orderly end is still Unknown.
    if (first_error(doc) || !doc.ended_in_order) return State::Unknown;
    // Starts at Ok and keeps the worse state: channels Ok, Warning, Ok give Warning, and no
    // channels at all give Ok.
    State state = State::Ok;
    for (const Entry& entry : doc.entries)
        if (const auto* channel = std::get_if<Channel>(&entry)) state = worse(state, channel_state(*channel).state);
    return state;
}

std::string status_text(const Document& doc) {
    // Only the first closing text counts; any later one is ignored.
    if (const std::string* error = first_error(doc)) return text::trimmed(*error);
    for (const Entry& entry : doc.entries)
        if (const auto* closing = std::get_if<ClosingText>(&entry)) return text::trimmed(closing->text);
    return "";
}

}  // namespace document
