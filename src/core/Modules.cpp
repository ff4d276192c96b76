/*
 * Loads a library from a fixed place relative to the executable and looks up one function in it,
 * reporting either failure as null plus Qt's error text.
 */
#include "core/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace rz {

namespace {

QString modulePath(const char* name) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/rororoz/lib") +
                           QString::fromLatin1(name) + QStringLiteral(".so"));
}

} // namespace

QFunctionPointer moduleFunction(const char* name, const char* symbol, QString* error) {
    // An absolute file name: no search path, no other folder is ever tried.
    QLibrary library(modulePath(name));
    // The returned pointer outlives this local object, so the library's code must stay mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    QFunctionPointer function = library.resolve(symbol);
    if (!function && error)
        *error = library.errorString();
    return function;
}

} // namespace rz
