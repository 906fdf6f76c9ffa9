/* torva: analysis engine of pile foundations under a rigid cap.
 * ITORVA(3) runs one analysis in the working directory (files named by "Names.dat")
 * and returns its status code: 0 completed, 4 stopped on request, other codes errors.
 * Any other argument returns 1 at once. ITORVAQ then tells what the run left undone, and
 * during the run each progress message. */
#ifndef TORVA_ITORVA_H
#define TORVA_ITORVA_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TORVA_BUILDING_LIBRARY)
#define TORVA_API __attribute__((visibility("default")))
#else
#define TORVA_API
#endif

TORVA_API int ITORVA(int mode);

/* After ITORVA(3) has returned: what the run that ended left in the engine's own record, for
 * a host's last words (a file of the run may have been cut by a full disk or a size limit).
 * Lines, each ending in a newline, valid until the next call of ITORVA or ITORVAQ; empty
 * before the first run and for an unknown `what`:
 *   1  the files that failed: the one the status names, then every other file not written
 *      in full, each "PATH: REASON"
 *   2  each analysis that did not complete in full (as the end of the run log lists them)
 *   3  each analysis whose answer the pile tolerance TOLPILE sets, with a tolerance that
 *      would serve (as the run log lists them)
 *   4  the number of load cases and of load combinations, "NLC NCOMB"
 *   6  the moment the last analysis ended, in nanoseconds of the system's monotonic clock
 *      (CLOCK_MONOTONIC): from then on a stop request stops none, and the run completes;
 *      empty when the run ended before it
 *   7  each analysis whose answer has springs on the falling part of their p-y curves, with
 *      their count, rows and criteria: the answer depends on the load path (as the run log
 *      lists them)
 *   8  the run log this run made, by its identity: "DEVICE INODE" of the file (a host reads
 *      back this file only, not another put in its place during the run); empty when the
 *      run ended before its run log was open
 *   9  each analysis whose answer has piles past the ends of their axial curves, with the
 *      rows and how far past (as the run log lists them)
 * and, while ITORVA(3) runs (from another thread) as after it:
 *   5  the progress messages written since the last such call or the start of the run,
 *      in order, each its lines and an empty line as the progress file holds it; of the
 *      iterations of one load step only the latest is kept */
TORVA_API const char* ITORVAQ(int what);

#ifdef __cplusplus
}
#endif

#endif
