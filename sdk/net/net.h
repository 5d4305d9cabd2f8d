#pragma once
// Network and file input for the SDK stand-ins, with limits on everything a
// remote party controls:
//
//   Fetch(url, limits)      one blocking HTTP(S) or file read: size, time,
//                           redirect and protocol limits; FetchResult{status, body, error}
//   DecodeImage(bytes)      PNG or JPEG bytes to an RGBA8 Image (libpng, libjpeg-turbo)
//   ImageDownloader         downloads and decodes on worker threads (http/https,
//                           asset://path under a configured folder); the callback
//                           runs on the worker thread and counts as BackgroundWork
//
// Every failure comes back as a readable error text, never an exception.

#include "sdk/net/fetch.h"
#include "sdk/net/decoded_image.h"
#include "sdk/net/image_downloader.h"
