#pragma once

#include <cups/cups.h>

#include <string>

// A request about one of the local scheduler's queues, from the user.
ipp_t* PrinterRequest(ipp_op_t operation, const std::string& name);
