#pragma once

#include <QFunctionPointer>
#include <QString>

namespace rz {

// The function `symbol` of the program's run-time module `name`, loading the module once; it stays loaded
// for the life of the process. Modules are libraries with heavy dependencies (the updater's network and
// archive stack, the media backend) loaded only when first needed, from `lib/rororoz/lib<name>.so`
// beside the program's `bin` folder (the build tree and a bundle alike) and nowhere else. Null, with the
// reason in `error`, when the module is missing or unusable.
QFunctionPointer moduleFunction(const char* name, const char* symbol, QString* error = nullptr);

} // namespace rz
