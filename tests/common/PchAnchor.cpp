// The one source of a folder's precompiled-header library: a library needs a source to be built.
