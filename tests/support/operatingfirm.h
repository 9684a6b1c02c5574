#pragma once
// The operating firm's services as a stand-in answers them: every request of
// the import/export, declaration and broker-fee interfaces is accepted. The
// answer is the request's element with "_Res", in the request's namespace,
// carrying its webServiceReqId and the result "OK". A request that is not a
// SOAP envelope with a request element is answered with a SOAP fault.

#include "tests/support/fakesoappeer.h"

namespace OperatingFirm {
ScriptedReply answer(const RecordedRequest &request);
// "<element> <actionCode> <webServiceReqId>" of a request, for a log line;
// empty when the body is no request.
QString describe(const RecordedRequest &request);
}
