// Runs before the program starts (linked in with --pre-js). The game keeps its
// preferences, analytics, notifications and caches in /busway/storage, a
// folder kept in the page's IndexedDB: read in before main(), and written back
// after every file the game finishes writing, renames or removes there, so a
// save survives a reload or a closed tab as well as the browser allows.
// Workers (the game's threads) load this file too; only the page's thread
// owns the file system.
if (typeof importScripts !== 'function') {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var root = '/busway/storage';
    FS.mkdirTree(root);
    FS.mount(IDBFS, {}, root);
    ENV.BUSWAY_ASSETS = '/busway/data';

    // A save is a few steps (write PATH.tmp, close, rename over PATH): the
    // flush waits for the page's thread to be free, so it sees the save whole.
    // One that met a file renamed under it goes again.
    var flushing = false, again = false, waiting = false, failures = 0;
    function flush() {
      if (flushing) { again = true; return; }
      if (waiting) return;
      waiting = true;
      setTimeout(function () {
        waiting = false;
        flushing = true;
        FS.syncfs(false, function (err) {
          flushing = false;
          if (err) {
            failures += 1;
            if (failures <= 3) { again = true; }
            else console.error('busway: the page storage could not be written: ' + (err.errno || err));
          } else {
            failures = 0;
          }
          if (again) { again = false; flush(); }
          else if (!err && Module.buswayStorageFlushed) Module.buswayStorageFlushed();
        });
      }, 0);
    }
    function inStorage(path) { return typeof path === 'string' && path.indexOf(root + '/') === 0; }
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var wrote = stream && (stream.flags & 3) !== 0 && inStorage(stream.path);
      var result = close.apply(FS, arguments);
      if (wrote) flush();
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (inStorage(from) || inStorage(to)) flush();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      if (inStorage(path)) flush();
      return result;
    };
    // True while a save waits to reach IndexedDB (a test reloads only after it).
    window.buswayStorageBusy = function () { return flushing || waiting || again; };

    addRunDependency('busway-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('busway: the page storage could not be read: ' + err);
      removeRunDependency('busway-storage');
    });

    // Files the page's address names (a script, a configuration), fetched
    // before the game starts and handed to it as files.
    (Module.buswayFiles || []).forEach(function (file) {
      FS.mkdirTree(file.path.substring(0, file.path.lastIndexOf('/')));
      FS.writeFile(file.path, file.data);
    });
  });
}
