/*
 * Defines the log categories; their names work in Qt's filter rules, as in
 * "rororoz.sql.debug=false".
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(lcHost, "rororoz.host")
Q_LOGGING_CATEGORY(lcSql, "rororoz.sql")
Q_LOGGING_CATEGORY(lcDomain, "rororoz.domain")
Q_LOGGING_CATEGORY(lcUi, "rororoz.ui")
Q_LOGGING_CATEGORY(lcHabitat, "rororoz.habitat")
Q_LOGGING_CATEGORY(lcUpdates, "rororoz.updates")
