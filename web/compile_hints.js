//# allFunctionsCalledOnLoad
// The first lines of roteval.js (emcc --extern-pre-js). The comment above is V8's explicit
// compile hint: every function of the program's JavaScript (the file system's, the calls that
// may throw, the suspension's) is compiled while the page loads, instead of at its first call
// in the middle of a run.
