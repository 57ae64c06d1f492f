// Appended to the module's JavaScript (--post-js): a file of the memory
// file system grows by doubling its room. Its own growth is an eighth past
// 1 MB, which copies a large translation over and over as it is written:
// a fifth of the time that translating 8 MB takes.
MEMFS.expandFileStorage = function (node, needed) {
  const room = node.contents ? node.contents.length : 0;
  if (room >= needed) return;
  const grown = new Uint8Array(Math.max(needed, room * 2, 256));
  if (node.usedBytes > 0) grown.set(node.contents.subarray(0, node.usedBytes), 0);
  node.contents = grown;
};
