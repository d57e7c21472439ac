// What a precompiled header's own target compiles: the header is made beside it, and this
// source only gives the target something to build.
