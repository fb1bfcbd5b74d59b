#pragma once
// `winsim reg ...`: the machine's registry from the Linux side.
//
//   reg get KEY [VALUE]           REG_SZ as its text; other types as the data
//                                 of a .reg line (dword:0000002a, hex:01,02,
//                                 hex(5):00,10,00,00)
//   reg set KEY VALUE TYPE DATA   TYPE sz, dword, binary or dword5 (a DWORD
//                                 stored under type code 5); the key is
//                                 created when missing. dword DATA is decimal
//                                 (may be negative) or 0x-hexadecimal; binary
//                                 DATA is hex bytes, "01,02,ff" or "0102ff"
//   reg delete KEY [VALUE]        the value; without VALUE the key's default
//                                 value (the key itself stays)
//   reg delete-key KEY            the key with all below it
//   reg create KEY                the key and any missing key above it
//   reg export FILE KEY           REGEDIT4 text of the key and all below it
//                                 into a host file ("-": standard output)
//   reg import FILE               applies a REGEDIT4 host file
//
// Keys start with their root name, long or short (HKEY_CURRENT_USER, HKCU).
// VALUE "" (or omitted for get and set) is the key's default value.
// Arguments are UTF-8 and reach the machine in its code page; texts printed
// are converted back (export files keep the machine's bytes).
//
// Exit status: 0 done; 1 the key or value does not exist, or the registry
// refused the change (no hive holds the key, the hive is damaged or cannot
// be written); 2 a wrong argument, named on standard error.
#include <ostream>
#include <string>
#include <vector>

namespace winsim {

class Machine;

// `args` are the words after "reg" (the sub-command first).
int runRegCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace winsim
