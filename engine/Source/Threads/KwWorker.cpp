#include "Threads/KwWorker.h"

#include "Threads/KwJob.h"
#include "Threads/KwJobPool.h"

void KwWorker::Run()
{
    while (m_pool.WaitForWork()) {
        KwJob* job = m_pool.TakeJob();
        job->SetState(KwJobRunning);
        job->Run();
        // The job's owner may delete it as soon as it is done: nothing touches it afterwards.
        job->SetState(KwJobDone);
    }
}
