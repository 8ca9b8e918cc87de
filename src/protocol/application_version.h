#pragma once
// The application's version text. A client sends it with its login and the server refuses any other
// (a client that encodes the wire differently must not get in).
namespace dm {

// The project version of the build, "0.1.0".
const char* ApplicationVersion();

}  // namespace dm
