// The game's calls into its page (web build). The page (web/page.js) puts its handlers on Module
// before the game starts; without them (another page) every call does nothing.
mergeInto(LibraryManager.library, {
  sp_web_save_mode: function () {
    var save = Module['spSave'];
    return save ? save.mode : 2;
  },
  sp_web_save_soon: function () {
    if (Module['spSave']) Module['spSave'].soon();
  },
  sp_web_save_now: function () {
    if (Module['spSave']) Module['spSave'].now();
  },
  sp_web_show_notice: function (text) {
    if (Module['spNotice']) Module['spNotice'](UTF8ToString(text));
  },
  sp_web_set_back_step: function (open) {
    if (Module['spBackStep']) Module['spBackStep'](open !== 0);
  },
  sp_web_first_frame: function () {
    if (Module['spFirstFrame']) Module['spFirstFrame']();
  },
});
