// What became of a job when an answer of the print system to it was lost (a connection cut, a
// scheduler stopped or gone at that moment): the print system is asked again, never guessed at.
// A job it is printing or has printed counts as printed and is left alone; one still waiting in
// the queue (held, or released and pending) is cancelled, and counts as not printed once the
// print system says it ended before it went to the printer; one that went to the printer and
// ended without completing may have printed in part. Where no answer comes, its fate is unknown.
#pragma once

#include "platform/kit/printer/cups_link.h"

#include <optional>

namespace kit::cups {

// A job as the print system holds it.
struct JobState {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    bool begun = false; // it went to the printer at some time
};
// Nothing when the print system did not answer, or does not know the job.
std::optional<JobState> jobState(Link &link, const Destination &destination, int job);

enum class JobFate { Printed, NotPrinted, Begun, Unknown };
// Asks for job over a connection of its own and settles it as the top of this file says; every
// wait ends after waitSeconds.
JobFate settleJob(const Destination &destination, int job, int connectMs, double waitSeconds);

} // namespace kit::cups
