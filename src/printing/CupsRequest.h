#pragma once

#include <cups/cups.h>

#include <string>

// A request about one of the local scheduler's queues, from the user.
ipp_t* PrinterRequest(ipp_op_t operation, const std::string& name);

// Whether an IPP status is one of the successful ones (0x0000..0x00FF):
// successful-ok and its variants, such as ignored-or-substituted-attributes.
bool IsSuccessfulIppStatus(int status);
