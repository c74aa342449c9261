/*
 * Bounds-checked reading from the list: an index below zero or past the end throws before the
 * vector is touched.
 */
#include "platform/forms/TStringList.h"

#include <string>

#include "platform/forms/Exception.h"

const String& TStringList::Strings(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        const std::string n = std::to_string(index);
        throw Exception(u"List index out of bounds (" + String(n.begin(), n.end()) + u")");
    }
    return items_[static_cast<std::size_t>(index)];
}
