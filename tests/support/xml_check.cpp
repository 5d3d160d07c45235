#include "support/xml_check.h"

#include <expat.h>

#include <memory>

namespace {

struct Root {
    int depth = 0;
    std::string name;
};

void on_start(void* data, const XML_Char* name, const XML_Char**) {
    auto* root = static_cast<Root*>(data);
    if (root->depth++ == 0) root->name = name;
}

void on_end(void* data, const XML_Char*) { --static_cast<Root*>(data)->depth; }

}  // namespace

std::string xml_problem(const std::string& document) {
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    Root root;
    XML_SetUserData(parser.get(), &root);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK)
        return std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
               std::to_string(XML_GetCurrentLineNumber(parser.get()));
    if (root.name != "Prtg") return "the root element is <" + root.name + ">, not <Prtg>";
    return "";
}
