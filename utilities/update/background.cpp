#include "utilities/update/background.h"

#include "utilities/update/http_client.h"

#include <QEventLoop>
#include <QMetaObject>

#include <thread>

namespace utilities {

void runOffThread(const std::function<void()> &work)
{
    prepareHttp();
    QEventLoop loop;
    std::thread worker([&work, &loop] {
        work();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

} // namespace utilities
