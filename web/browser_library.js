// The calls the game makes into its page (web/browser_main.cpp), linked with --js-library.
mergeInto(LibraryManager.library, {
  // SDL 2.26's audio and event code call these two, and this emscripten leaves them out
  // unless something names them.
  vhSaveChanged__deps: ['$autoResumeAudioContext', '$dynCall'],
  // The save file changed: the page copies it to the browser's storage.
  vhSaveChanged: function () {
    if (Module.vhSaveChanged) Module.vhSaveChanged();
  },
  // The game cannot go on (or has ended: an empty line), with a line for the player.
  vhStopped: function (why) {
    if (Module.vhStopped) Module.vhStopped(UTF8ToString(why));
  },
});
