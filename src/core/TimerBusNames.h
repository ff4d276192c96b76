#pragma once

// The names of the timer's session-bus interface, shared by the program and rororoz-ctl. Scripts rely on
// them: they never change.
namespace rz::timerbus {

inline constexpr const char* serviceName = "com.zazazuv.app";
inline constexpr const char* objectPath = "/com/zazazuv/app";
inline constexpr const char* interfaceName = "com.zazazuv.app.Timer";
inline constexpr const char* refusedError = "com.zazazuv.app.Error.Refused";
inline constexpr const char* invalidArgumentError = "com.zazazuv.app.Error.InvalidArgument";

// The longest thought or interruption reason the bus accepts, in characters.
inline constexpr int maxTextLength = 1000;

} // namespace rz::timerbus
