// The spooler's store as text: one record per line, fields separated by one
// blank, each field escaped so that blanks, line breaks and other control
// bytes stand as %XX; device modes as hexadecimal.
//
//   orvella-spooler 1
//   next-job <id>
//   default <printer>
//   monitor <name> <environment> <dll>
//   port <name> <monitor>
//   driver <name> <environment> <version> <driver path> <data file> <config file>
//   printer <name> <share> <port> <driver> <comment> <location> <separator file>
//           <print processor> <datatype> <parameters> <attributes> <priority>
//           <default priority> <start time> <until time> <device mode>
//   job <id> <printer> <document> <user> <machine> <datatype> <status>
//       <priority> <pages> <size> <submitted ms> <device mode>
#pragma once

#include "platform/spooler/store_model.h"

#include <string>
#include <string_view>

namespace orvella::spool {

std::string EncodeStore(const StoreState& state);

// False for anything that is not a whole, well-formed store; state is then
// left as it was.
bool DecodeStore(std::string_view text, StoreState& state);

} // namespace orvella::spool
