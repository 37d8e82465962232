#!/usr/bin/perl
# Prints one tag of a dBASE IV production index as Perl's XBase module reads it, one
# "key<TAB>record number" line per entry, keys as raw bytes.
# Usage: mdx_dump.pl FILE.MDX TAG          every entry, in index order
#        mdx_dump.pl FILE.MDX TAG KEY...   for each KEY, the first entry XBase's seek
#                                          finds at or after it (an empty line if none)
use strict;
use warnings;
use XBase::Index;

die "usage: $0 FILE.MDX TAG [KEY...]\n" unless @ARGV >= 2;
my ($path, $tag, @keys) = @ARGV;

my $index = XBase::Index->new($path, 'tag' => $tag)
    or die "XBase cannot open tag $tag of $path: " . XBase::Index->errstr;
binmode STDOUT;
if (@keys) {
    for my $key (@keys) {
        $index->prepare_select_eq($key);
        my ($found, $recno) = $index->fetch;
        print defined $recno ? "$found\t$recno\n" : "\n";
    }
} else {
    $index->prepare_select;
    while (my ($key, $recno) = $index->fetch) {
        print "$key\t$recno\n";
    }
}
die "XBase stopped reading tag $tag of $path: " . $index->errstr if $index->errstr;
