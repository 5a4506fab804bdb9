#pragma once

class QThreadPool;

// Qt's raster engine splits a long run of spans (a line of the tool bar's
// style across the whole window, a picture blended through a fetch) among the
// threads of the global pool, which it creates on first use: the first frame
// would wait for them to start. This starts them while the window is built, so
// that the first frame only wakes them. Nothing waits for it; the threads stay
// in the pool, idle, until it lets them expire.
void WarmRasterThreads();

// The same for any pool (a test's own): as many threads as such a run is split
// into, within what the pool allows; none where it allows one only.
void WarmThreads(QThreadPool& pool);
int ThreadsWanted(const QThreadPool& pool);
