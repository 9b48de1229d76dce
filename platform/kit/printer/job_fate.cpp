#include "platform/kit/printer/job_fate.h"

namespace kit::cups {

namespace {

ipp_t *jobRequest(ipp_op_t operation, const Destination &destination, int job)
{
    ipp_t *request = requestFor(operation, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    return request;
}

// A job the print system no longer holds as waiting or printing.
bool ended(ipp_jstate_t state) { return state >= IPP_JSTATE_CANCELED; }

// The fate of a job in state, once nothing more is done to it; a job cancelled by us that the
// print system still shows printing was stopped after it began.
JobFate fateOf(const JobState &job, bool cancelled)
{
    switch (job.state) {
    case IPP_JSTATE_COMPLETED: return JobFate::Printed;
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED: return cancelled ? JobFate::Begun : JobFate::Printed;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: return job.begun ? JobFate::Begun : JobFate::NotPrinted;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD: break;
    }
    return JobFate::Unknown; // still waiting after all: its cancel did not take
}

} // namespace

std::optional<JobState> jobState(Link &link, const Destination &destination, int job)
{
    ipp_t *request = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, destination, job);
    static const char *const wanted[] = {"job-state", "time-at-processing"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    ipp_t *response = nullptr;
    std::optional<JobState> out;
    if (link.ask(request, destination.resource, &response).answered()) {
        if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            ipp_attribute_t *processing = ippFindAttribute(response, "time-at-processing", IPP_TAG_INTEGER);
            out = JobState{ipp_jstate_t(ippGetInteger(state, 0)), processing && ippGetInteger(processing, 0) > 0};
        }
    }
    ippDelete(response);
    return out;
}

JobFate settleJob(const Destination &destination, int job, int connectMs, double waitSeconds)
{
    Link link(connectMs, waitSeconds);
    const std::optional<JobState> before = jobState(link, destination, job);
    if (!before)
        return JobFate::Unknown;
    if (ended(before->state) || before->state == IPP_JSTATE_PROCESSING || before->state == IPP_JSTATE_STOPPED)
        return fateOf(*before, false);
    // Waiting: it must not print now that the program has told otherwise. Whether the cancel took
    // or was refused (the job went on meanwhile), the print system says what became of it.
    const bool cancelled = link.ask(jobRequest(IPP_OP_CANCEL_JOB, destination, job), destination.resource).answered();
    if (const std::optional<JobState> after = jobState(link, destination, job))
        return fateOf(*after, cancelled);
    // A held job cannot have gone to the printer before a cancel the print system took.
    return cancelled && before->state == IPP_JSTATE_HELD && !before->begun ? JobFate::NotPrinted : JobFate::Unknown;
}

} // namespace kit::cups
