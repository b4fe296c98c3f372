/*
 * Builds the opening part shared by requests about a queue, to which callers add their own
 * attributes, and judges the status that comes back.
 */
#include "CupsRequest.h"

ipp_t* PrinterRequest(ipp_op_t operation, const std::string& name) {
  char uri[HTTP_MAX_URI];
  // Percent-encodes the name, so a space in it becomes %20.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

bool IsSuccessfulIppStatus(int status) {
  // IPP gives the whole range 0x0000..0x00FF to "successful" status codes.
  return status >= IPP_STATUS_OK && status <= 0x00FF;
}
