// Builds report templates from their text descriptions.
// Usage: xlt_generate <output folder> <description.txt>...
// Each description <name>.txt becomes <output folder>/<name>.xlsx.

#include "generate_each.h"
#include "xlt_description.h"

int main(int argc, char** argv)
{
    return generator::generateEach(argc, argv, ".xlsx",
                                   [](const std::string& text, const std::string& source, const std::string& path) {
                                       xlt::writeTemplate(xlt::parseDescription(text, source), path);
                                   });
}
