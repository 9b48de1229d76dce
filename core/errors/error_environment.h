// The running environment as the error report shows it, read from Linux: the processor from
// /proc/cpuinfo, memory from sysinfo, the kernel release in place of the Windows version, the
// free share of file handles and process slots in place of GDI and User resources, and only the
// program's own windows (other programs' window titles are not read).
#pragma once

#include "core/errors/error_report.h"

#include <functional>

namespace core {

ErrorEnvironment collectErrorEnvironment();

// Facts the program tells the handler as it runs.
void setErrorProgramVersion(const QString &version);
void setOpenTablesProvider(std::function<QList<OpenTableInfo>()> provider);
void setMessageLoopRunning(bool running);
bool messageLoopRunning();

} // namespace core
