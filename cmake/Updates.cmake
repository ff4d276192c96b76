# Update settings fixed at build time. A build without an endpoint (distribution packages) has no
# self-update: its update state is "unsupported" and nothing is checked at start-up.
set(ROROROZ_UPDATE_ENDPOINT "" CACHE STRING
    "HTTPS address of the release manifest latest.json; empty for a build without self-update")
set(ROROROZ_UPDATE_PUBKEY "" CACHE STRING
    "minisign public key in its two-line text form, Base64-encoded into one line of 152 characters")
set(ROROROZ_UPDATE_INSTALLER_MODE "passive" CACHE STRING "installer mode of the Windows installer")
# A build for a system package (`./x package` sets it): the package manager updates that copy, and its
# "unsupported" status says so instead of pointing to the desktop application.
option(ROROROZ_PACKAGE_MANAGED "Build for a system package that its package manager updates" OFF)

if(ROROROZ_UPDATE_ENDPOINT)
  if(NOT ROROROZ_UPDATE_ENDPOINT MATCHES "^https://[^ \"\\\\]+/latest\\.json$")
    message(FATAL_ERROR "ROROROZ_UPDATE_ENDPOINT must be an https:// address of a file named latest.json")
  endif()
  if(NOT ROROROZ_UPDATE_PUBKEY MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "ROROROZ_UPDATE_PUBKEY must be set (Base64 of the minisign public key file) "
                        "when ROROROZ_UPDATE_ENDPOINT is set")
  endif()
  string(LENGTH "${ROROROZ_UPDATE_PUBKEY}" _rz_key_length)
  if(NOT _rz_key_length EQUAL 152)
    message(FATAL_ERROR "ROROROZ_UPDATE_PUBKEY must be 152 characters long, not ${_rz_key_length}")
  endif()
endif()
if(NOT ROROROZ_UPDATE_INSTALLER_MODE MATCHES "^(passive|basicUi|quiet)$")
  message(FATAL_ERROR "ROROROZ_UPDATE_INSTALLER_MODE must be passive, basicUi or quiet")
endif()
